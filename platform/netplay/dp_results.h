// Result codes of the session service, in DirectPlay's form: 0 success, and
// failures with the high bit set. The values the game compares against are
// those it names; the rest are this service's own.
#pragma once

#include <cstdint>

namespace plat {

using HRESULT = int32_t;

constexpr HRESULT MakeDpError(uint32_t code) { return static_cast<HRESULT>(0x88770000u | code); }

constexpr HRESULT DP_OK = 0;
constexpr HRESULT DPERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DPERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DPERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DPERR_ALREADYINITIALIZED = MakeDpError(0x05);
constexpr HRESULT DPERR_ACCESSDENIED = MakeDpError(0x0A);
constexpr HRESULT DPERR_BUFFERTOOSMALL = MakeDpError(0x1E);
constexpr HRESULT DPERR_CANTCREATEPLAYER = MakeDpError(0x3C);
constexpr HRESULT DPERR_INVALIDOBJECT = MakeDpError(0x82);
constexpr HRESULT DPERR_INVALIDPLAYER = MakeDpError(0x96);
constexpr HRESULT DPERR_NOCONNECTION = MakeDpError(0xAA);
constexpr HRESULT DPERR_NOMESSAGES = MakeDpError(0xBE);
constexpr HRESULT DPERR_NOSESSIONS = MakeDpError(0xC8);
constexpr HRESULT DPERR_SENDTOOBIG = MakeDpError(0xE6);
constexpr HRESULT DPERR_TIMEOUT = MakeDpError(0xF0);
constexpr HRESULT DPERR_UNAVAILABLE = MakeDpError(0xFA);
constexpr HRESULT DPERR_BUSY = MakeDpError(0x10E);
constexpr HRESULT DPERR_UNINITIALIZED = MakeDpError(0x118);
constexpr HRESULT DPERR_NONEWPLAYERS = MakeDpError(0x14A);
constexpr HRESULT DPERR_INVALIDPASSWORD = MakeDpError(0x154);
constexpr HRESULT DPERR_CONNECTING = MakeDpError(0x15E);
constexpr HRESULT DPERR_CONNECTIONLOST = MakeDpError(0x168);
constexpr HRESULT DPERR_NOTLOGGEDIN = MakeDpError(0x816);

}  // namespace plat
