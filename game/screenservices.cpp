/*
 * Keeps a pointer to the installed screen table without copying it, so the table must outlive its
 * use; a reset makes it null.
 */
#include "game/screenservices.h"

namespace game {

namespace {

struct ScreenServicesState {
  const ScreenServices* installed = nullptr;
};

ScreenServicesState g_screen_services;

}  // namespace

void InstallScreens(const ScreenServices* services) { g_screen_services.installed = services; }
const ScreenServices* Screens() { return g_screen_services.installed; }
void ResetScreenServices() { g_screen_services = {}; }

}  // namespace game
