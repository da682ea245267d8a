// plovarn: parses the command line and hands over to the app.
#include <cstdio>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    app::CommandLineResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "plovarn: %s\n(see plovarn --help)\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%.*s\n", static_cast<int>(app::VersionText().size()),
                    app::VersionText().data());
        return 0;
    }
    return app::RunApp(parsed.options, argc > 0 ? argv[0] : "plovarn");
}
