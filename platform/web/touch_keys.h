// What the page's touch controls press: the keys bound to the actions.
#pragma once

namespace sdlkit {

// Tells the page the keys bound to each action when they have changed since
// it was last told; called once a frame.
void TellPageBoundKeys();

} // namespace sdlkit
