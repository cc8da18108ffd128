#pragma once
// A clock of picture sizes: it advances whenever a picture's size may read
// differently (a runtime texture registered anew, changed or dropped, a
// backend's pictures reloaded), so that sizes kept between frames know when
// to ask again. The content folder's own generation counts beside it.
#include <cstdint>

namespace er {

std::uint64_t picture_clock();
// Called by a backend that dropped or reloaded pictures of its own.
void pictures_changed();

}  // namespace er
