#include "game/gamescreenservices.h"

#include "game/graphics.h"
#include "game/pages.h"
#include "game/pictures.h"
#include "game/popups.h"
#include "game/soundicon.h"

namespace game {

namespace {

constexpr ScreenServices kGameScreens{
    .LoadGraphicsSet = LoadGraphicsSet,
    .SetFrameColorMask = SetFrameColorMask,
    .CaptureCellBackgrounds = CaptureCellBackgrounds,
    .FreePictures = FreePictures,
    .PutPicture = PutPicture,
    .SizeOfPicture =
        [](int index) {
          const engine::ScreenImage& picture = PictureSet().Pictures[index];
          return PictureSize{picture.width, picture.height};
        },
    .PutCellBackground = PutCellBackground,
    .DrawSoundIcon = DrawSoundIcon,
    .ToggleSound = ToggleSound,
    .ShowMessageBox = ShowMessageBox,
    .ClosePopUp = ClosePopUp,
    .PopUpX = PopUpX,
    .PopUpY = PopUpY,
    .PopUpColors = [] { return Colors().PopUpColors; },
    .AskYesNo = AskYesNo,
    .ReadLine = ReadLine,
    .ShowHelp = ShowHelp,
    .ShowAbout = ShowAbout,
};

}  // namespace

const ScreenServices& GameScreens() { return kGameScreens; }

}  // namespace game
