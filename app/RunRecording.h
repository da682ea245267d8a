// SPDX-License-Identifier: MIT
// A run played again from its recording: what an input script's header sets up (the run's
// options, the saved values it starts from) and what --record writes into it, beside the frames
// that InputRecorder writes. App.cpp calls these around the start of the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace engine {
class InputRecorder;
class KeyValueStore;
struct ScriptParseResult;
struct ScriptSavedValue;
}  // namespace engine

namespace app {

// Takes the options a script's header gives into `options` where the command line gave none
// (--seed, --size, --play, --level, --demo, --consent-url, --frames). Empty on success, else the
// message, naming the script's line.
std::string TakeScriptOptions(const engine::ScriptParseResult& script,
                              const std::string& scriptName, CommandLineOptions& options);
// Writes the saved values a script's header gives into the store, before the game reads it.
void TakeScriptSavedValues(const std::vector<engine::ScriptSavedValue>& saved,
                           engine::KeyValueStore& store);
// The header of a recording: the options that make the run what it is (the seed it used, its
// drawable size) and every value the store holds as it starts.
void WriteRecordingHeader(engine::InputRecorder& recorder, const CommandLineOptions& options,
                          uint32_t seed, int width, int height, const engine::KeyValueStore& store);

}  // namespace app
