// Temporary stand-ins for installer steps still being written; each goes when its step lands.
#include "install/installer.h"

namespace krx::install {

void ShowTitleScreen(Installer&) {}
void ShowWelcomeScreen(Installer&) {}
void AskTargetLocation(Installer& in) {
  in.state.targetPath = in.state.targetDisk + in.state.targetDir;
}
void OfferNewDirectory(Installer& in) { in.dos.MakeDirectory(in.state.targetPath); }
void AskYesNo(Installer&, int, int, std::string_view, int& result) { result = 0; }
void EditField(Installer&, int, int, std::string&) {}

}  // namespace krx::install
