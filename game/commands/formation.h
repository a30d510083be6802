// Group formation: the move records of a group are gathered first, then
// their points are spread so that the group arrives in a shape: unchanged
// when the units already stand at least as densely as their bounding box,
// packed into a square about the clicked point when the point lies in that
// box or the group stands sparsely, otherwise keeping their shape about it.
#pragma once

#include <cstdint>

// Empties the list.
void FormationBegin();
// Appends the record an issuer would have sent; argument 2 is the unit,
// arguments 4 and 5 the point.
void FormationAdd(uint32_t word, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5);
// Spreads the points, sends every entry in list order through
// SendCommandQueued and empties the list.
void FormationSend();
// Entries waiting to be sent.
uint32_t FormationSize();
