/*
 * Calls one reset function per module; ResetFont also frees the font records, so pointers to them
 * end here.
 */
#include "engine/modules.h"

#include "engine/farmem.h"
#include "engine/fatal.h"
#include "engine/font.h"
#include "engine/lzhuf.h"
#include "engine/mouse.h"
#include "engine/sound.h"
#include "engine/video.h"

namespace engine {

void ResetModules() {
  ResetFarMem();
  ResetFatal();
  ResetFont();
  ResetLzhuf();
  ResetMouse();
  ResetSound();
  ResetVideo();
}

}  // namespace engine
