// Result codes of the display stand-in. Calls report DD_OK (0) or one of the
// failure codes below; failures are negative, as HRESULTs are. The numbers are
// this stand-in's own: nothing outside the process ever sees them, only their
// names (DirectDrawErrorName in the engine library).
#pragma once

#include <cstdint>

namespace plat {

using HRESULT = int32_t;

// Zero is not negative, so Failed(DD_OK) is false; the methods of this library that return an
// HRESULT report it on success.
constexpr HRESULT DD_OK = 0;

namespace detail {
// Failure codes live in one block of the negative range, numbered in name order.
constexpr HRESULT DisplayFailure(int n) { return static_cast<HRESULT>(0x8D700000u + static_cast<uint32_t>(n)); }
}  // namespace detail

// Each argument is the code's place in the list: 1 gives 0x8D700001, whose top bit makes the
// int32_t negative. Places run from 1 to 100 without a gap, so a name put in the middle shifts the
// number of every code after it.
constexpr HRESULT DDERR_ALREADYINITIALIZED = detail::DisplayFailure(1);
constexpr HRESULT DDERR_BLTFASTCANTCLIP = detail::DisplayFailure(2);
constexpr HRESULT DDERR_CANNOTATTACHSURFACE = detail::DisplayFailure(3);
constexpr HRESULT DDERR_CANNOTDETACHSURFACE = detail::DisplayFailure(4);
constexpr HRESULT DDERR_CANTCREATEDC = detail::DisplayFailure(5);
constexpr HRESULT DDERR_CANTDUPLICATE = detail::DisplayFailure(6);
constexpr HRESULT DDERR_CANTLOCKSURFACE = detail::DisplayFailure(7);
constexpr HRESULT DDERR_CANTPAGELOCK = detail::DisplayFailure(8);
constexpr HRESULT DDERR_CANTPAGEUNLOCK = detail::DisplayFailure(9);
constexpr HRESULT DDERR_CLIPPERISUSINGHWND = detail::DisplayFailure(10);
constexpr HRESULT DDERR_COLORKEYNOTSET = detail::DisplayFailure(11);
constexpr HRESULT DDERR_CURRENTLYNOTAVAIL = detail::DisplayFailure(12);
constexpr HRESULT DDERR_DCALREADYCREATED = detail::DisplayFailure(13);
constexpr HRESULT DDERR_DIRECTDRAWALREADYCREATED = detail::DisplayFailure(14);
constexpr HRESULT DDERR_EXCEPTION = detail::DisplayFailure(15);
constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = detail::DisplayFailure(16);
constexpr HRESULT DDERR_GENERIC = detail::DisplayFailure(17);
constexpr HRESULT DDERR_HEIGHTALIGN = detail::DisplayFailure(18);
constexpr HRESULT DDERR_HWNDALREADYSET = detail::DisplayFailure(19);
constexpr HRESULT DDERR_HWNDSUBCLASSED = detail::DisplayFailure(20);
constexpr HRESULT DDERR_IMPLICITLYCREATED = detail::DisplayFailure(21);
constexpr HRESULT DDERR_INCOMPATIBLEPRIMARY = detail::DisplayFailure(22);
constexpr HRESULT DDERR_INVALIDCAPS = detail::DisplayFailure(23);
constexpr HRESULT DDERR_INVALIDCLIPLIST = detail::DisplayFailure(24);
constexpr HRESULT DDERR_INVALIDDIRECTDRAWGUID = detail::DisplayFailure(25);
// SetDisplayMode reports this for any depth but 16, for a zero side and for a side over
// kMaxDisplaySide: 800x600 at 32 bits is refused, and so is 5000x600 at 16.
constexpr HRESULT DDERR_INVALIDMODE = detail::DisplayFailure(26);
constexpr HRESULT DDERR_INVALIDOBJECT = detail::DisplayFailure(27);
// Covers null out-pointers, cooperative flags in an unknown combination, and a SurfaceDesc whose
// flags don't fit the kind of surface: a size given for a primary, or one missing for any other.
constexpr HRESULT DDERR_INVALIDPARAMS = detail::DisplayFailure(28);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = detail::DisplayFailure(29);
constexpr HRESULT DDERR_INVALIDPOSITION = detail::DisplayFailure(30);
// Reported by Lock, Blt and BltFast for a rectangle that is empty or leaves its surface. A Blt
// through a clipper relaxes this for the destination, which then only has to be non-empty.
constexpr HRESULT DDERR_INVALIDRECT = detail::DisplayFailure(31);
// SetClipper gives this on a surface that isn't the primary.
constexpr HRESULT DDERR_INVALIDSURFACETYPE = detail::DisplayFailure(32);
// SetDisplayMode returns this when the calling thread itself holds the primary's Lock. A lock held
// by another thread is waited for instead.
constexpr HRESULT DDERR_LOCKEDSURFACES = detail::DisplayFailure(33);
constexpr HRESULT DDERR_NO3D = detail::DisplayFailure(34);
constexpr HRESULT DDERR_NOALPHAHW = detail::DisplayFailure(35);
constexpr HRESULT DDERR_NOBLTHW = detail::DisplayFailure(36);
constexpr HRESULT DDERR_NOCLIPLIST = detail::DisplayFailure(37);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = detail::DisplayFailure(38);
constexpr HRESULT DDERR_NOCOLORCONVHW = detail::DisplayFailure(39);
// A keyed Blt or BltFast needs a key on the source surface; the destination's key is not looked
// at.
constexpr HRESULT DDERR_NOCOLORKEY = detail::DisplayFailure(40);
constexpr HRESULT DDERR_NOCOLORKEYHW = detail::DisplayFailure(41);
// Creating a primary needs an earlier successful SetCooperativeLevel; surfaces in system memory
// don't.
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = detail::DisplayFailure(42);
constexpr HRESULT DDERR_NODC = detail::DisplayFailure(43);
constexpr HRESULT DDERR_NODDROPSHW = detail::DisplayFailure(44);
constexpr HRESULT DDERR_NODIRECTDRAWHW = detail::DisplayFailure(45);
constexpr HRESULT DDERR_NODIRECTDRAWSUPPORT = detail::DisplayFailure(46);
constexpr HRESULT DDERR_NOEMULATION = detail::DisplayFailure(47);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = detail::DisplayFailure(48);
constexpr HRESULT DDERR_NOFLIPHW = detail::DisplayFailure(49);
constexpr HRESULT DDERR_NOGDI = detail::DisplayFailure(50);
constexpr HRESULT DDERR_NOHWND = detail::DisplayFailure(51);
constexpr HRESULT DDERR_NOMIPMAPHW = detail::DisplayFailure(52);
constexpr HRESULT DDERR_NOMIRRORHW = detail::DisplayFailure(53);
constexpr HRESULT DDERR_NOOVERLAYDEST = detail::DisplayFailure(54);
constexpr HRESULT DDERR_NOOVERLAYHW = detail::DisplayFailure(55);
constexpr HRESULT DDERR_NOPALETTEATTACHED = detail::DisplayFailure(56);
constexpr HRESULT DDERR_NOPALETTEHW = detail::DisplayFailure(57);
constexpr HRESULT DDERR_NORASTEROPHW = detail::DisplayFailure(58);
constexpr HRESULT DDERR_NOROTATIONHW = detail::DisplayFailure(59);
// Blt copies one to one, so source and destination rectangles of different width or height end
// here.
constexpr HRESULT DDERR_NOSTRETCHHW = detail::DisplayFailure(60);
constexpr HRESULT DDERR_NOT4BITCOLOR = detail::DisplayFailure(61);
constexpr HRESULT DDERR_NOT4BITCOLORINDEX = detail::DisplayFailure(62);
constexpr HRESULT DDERR_NOT8BITCOLOR = detail::DisplayFailure(63);
constexpr HRESULT DDERR_NOTAOVERLAYSURFACE = detail::DisplayFailure(64);
constexpr HRESULT DDERR_NOTEXTUREHW = detail::DisplayFailure(65);
constexpr HRESULT DDERR_NOTFLIPPABLE = detail::DisplayFailure(66);
constexpr HRESULT DDERR_NOTFOUND = detail::DisplayFailure(67);
constexpr HRESULT DDERR_NOTINITIALIZED = detail::DisplayFailure(68);
// Unlock without a matching Lock. For the primary this includes an Unlock from a thread other than
// the one that locked it.
constexpr HRESULT DDERR_NOTLOCKED = detail::DisplayFailure(69);
constexpr HRESULT DDERR_NOTPAGELOCKED = detail::DisplayFailure(70);
constexpr HRESULT DDERR_NOTPALETTIZED = detail::DisplayFailure(71);
constexpr HRESULT DDERR_NOVSYNCHW = detail::DisplayFailure(72);
constexpr HRESULT DDERR_NOZBUFFERHW = detail::DisplayFailure(73);
constexpr HRESULT DDERR_NOZOVERLAYHW = detail::DisplayFailure(74);
constexpr HRESULT DDERR_OUTOFCAPS = detail::DisplayFailure(75);
// Reported when the allocation of a system-memory surface throws std::bad_alloc.
constexpr HRESULT DDERR_OUTOFMEMORY = detail::DisplayFailure(76);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = detail::DisplayFailure(77);
constexpr HRESULT DDERR_OVERLAYCANTCLIP = detail::DisplayFailure(78);
constexpr HRESULT DDERR_OVERLAYCOLORKEYONLYONEACTIVE = detail::DisplayFailure(79);
constexpr HRESULT DDERR_OVERLAYNOTVISIBLE = detail::DisplayFailure(80);
constexpr HRESULT DDERR_PALETTEBUSY = detail::DisplayFailure(81);
// The desktop counts its live primaries; a second one is refused until the first is destroyed.
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = detail::DisplayFailure(82);
constexpr HRESULT DDERR_REGIONTOOSMALL = detail::DisplayFailure(83);
constexpr HRESULT DDERR_SURFACEALREADYATTACHED = detail::DisplayFailure(84);
constexpr HRESULT DDERR_SURFACEALREADYDEPENDENT = detail::DisplayFailure(85);
// Lock, Blt and BltFast return this at once when a surface they need is already locked by the
// caller, because waiting would block the thread on itself.
constexpr HRESULT DDERR_SURFACEBUSY = detail::DisplayFailure(86);
constexpr HRESULT DDERR_SURFACEISOBSCURED = detail::DisplayFailure(87);
// Returned while a surface's lost mark is set; Restore clears the mark. A blit checks its source
// as well as its destination.
constexpr HRESULT DDERR_SURFACELOST = detail::DisplayFailure(88);
constexpr HRESULT DDERR_SURFACENOTATTACHED = detail::DisplayFailure(89);
constexpr HRESULT DDERR_TOOBIGHEIGHT = detail::DisplayFailure(90);
// CreateSurface uses this for either side, width or height, above kMaxSurfaceSide.
constexpr HRESULT DDERR_TOOBIGSIZE = detail::DisplayFailure(91);
constexpr HRESULT DDERR_TOOBIGWIDTH = detail::DisplayFailure(92);
// SetColorKey returns this when DDCKEY_SRCBLT is not among the flags.
constexpr HRESULT DDERR_UNSUPPORTED = detail::DisplayFailure(93);
constexpr HRESULT DDERR_UNSUPPORTEDFORMAT = detail::DisplayFailure(94);
constexpr HRESULT DDERR_UNSUPPORTEDMASK = detail::DisplayFailure(95);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = detail::DisplayFailure(96);
constexpr HRESULT DDERR_VERTICALBLANKINPROGRESS = detail::DisplayFailure(97);
// Blt and BltFast report this before they check anything else, once for each count armed in
// Faults::stillDrawing; nothing is drawn by such a call.
constexpr HRESULT DDERR_WASSTILLDRAWING = detail::DisplayFailure(98);
constexpr HRESULT DDERR_WRONGMODE = detail::DisplayFailure(99);
constexpr HRESULT DDERR_XALIGN = detail::DisplayFailure(100);

// Tests the sign alone, so any value of zero or more counts as success.
constexpr bool Failed(HRESULT result) { return result < 0; }

}  // namespace plat
