// The map editor's forms of the frame render and the screen set-up: the
// world of the editor's view drawn into its back buffer with the game's draw
// passes in editor mode, and nothing of the game around it (no colour cycle,
// fog layer, interface, messages, trigger actions, pages, cursor or present).
#pragma once

// Puts the drawing in editor mode: fills the frame's passes and draw routines
// with the game's unit, effect, item and decoration drawing (decorations of
// the live objects, effects without the quake's shake).
void EditorRenderInstall();

// The view at the header's view position: the cull rectangle 128 pixels past
// each edge of the back buffer, the draw list emptied, the terrain, then
// units, dying units, effects, items and decorations, and the flush.
void RenderEditorWorld();

// The blitters' clip window and the text output on the back buffer, then the
// view's tile span, the blitters' channel masks, the status colours and the
// effect colours; the editor has no interface surface.
void EditorScreenSetup();
