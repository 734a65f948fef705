// uVectorSpritesPixels -- what the sprite files share: a real position
// becomes a pixel only at the canvas call. Not for use outside the sprites.
#pragma once

#include "base/uBase.h"

namespace KvSprites {

inline int Px(double AValue) { return RoundEven(AValue); }

}  // namespace KvSprites
