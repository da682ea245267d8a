#include "app/Modules.h"

#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/KeyValueStore.h"

namespace app {

void RegisterComponents(engine::ComponentRegistry& /*registry*/) {}

void AddSystems(ModuleContext& modules) {
    modules.engine->SetServices(modules.platform, modules.store);
}

std::string FirstSceneName() { return "start"; }

void StartGameHooks(ModuleContext& /*modules*/) {}

}  // namespace app
