/*
 * Ties four component types to the names scene files use, so it has to run before a scene that
 * uses one of them is loaded.
 */
#include "foundation/startup/StartupComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "foundation/assets/BeginLoad.h"
#include "foundation/startup/DontDestroy.h"
#include "foundation/startup/Launch.h"
#include "foundation/startup/Splash.h"

void RegisterStartupComponents() {
    engine::ComponentRegistry::Register<Splash>("Splash");
    engine::ComponentRegistry::Register<Launch>("Launch");
    engine::ComponentRegistry::Register<DontDestroy>("DontDestroy");
    engine::ComponentRegistry::Register<BeginLoad>("BeginLoad");
}
