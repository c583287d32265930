// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramInfo.h"

#include "CamsiteVersion.h"

#include <cstring>

// Supplies the version, licence and usage texts as plain strings and decides from the raw
// arguments which of them is wanted. The texts are only returned, so printing and leaving are up
// to the caller. versionText() takes its number from version(), so the two cannot disagree, while
// plannerRequest() works on C strings alone and can run before any application object exists.
QString ProgramInfo::version()
{
    return QStringLiteral(CAMSITE_VERSION);
}

QString ProgramInfo::versionText(const QString &program)
{
    // The four values go in through one arg() call, which fills all places in a single pass, so a
    // percent sign in the program name is not taken for a place marker.
    return QStringLiteral("%1 %2\n"
                          "Copyright (C) %3 the Camera Site Planner developers\n"
                          "License %4: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(program, version(), QStringLiteral(CAMSITE_COPYRIGHT_YEARS), QStringLiteral(CAMSITE_LICENSE));
}

QString ProgramInfo::plannerHelpText()
{
    // The options listed here must be kept in step with the strings compared in plannerRequest().
    return QStringLiteral(
        "Usage: camSitePlanner [OPTION]... [FILE.camplan]\n"
        "\n"
        "Plans installations of surveillance cameras: a calculator for visible-light\n"
        "cameras (face capture, licence-plate capture, general camera) and a site-plan\n"
        "editor for thermal cameras, with PDF reports and an Excel workbook.\n"
        "\n"
        "With FILE.camplan the plan opens at start. When an earlier session ended\n"
        "without saving its changes, its recovery copy is offered first; the plan\n"
        "named opens when the copy is declined.\n"
        "\n"
        "Options:\n"
        "  -h, --help       show this text and leave\n"
        "  -v, --version    show the version and the licence and leave\n"
        "\n"
        "Qt's own options (such as -platform NAME or -style NAME) are passed on to Qt.\n"
        "\n"
        "Files:\n"
        "  The language chosen in the window's menu and the recently used plans are\n"
        "  kept in $XDG_CONFIG_HOME/NORVALE/camSitePlanner.conf (~/.config when\n"
        "  XDG_CONFIG_HOME is not set); recovery copies of plans with unsaved changes\n"
        "  in $XDG_DATA_HOME/NORVALE/camSitePlanner (~/.local/share). The texts of\n"
        "  the window are read from language/CODE.xml in the program's folder, one\n"
        "  file per language.\n"
        "\n"
        "The batch calculator camsite-calc runs the same calculations over many cases.\n");
}

ProgramInfo::Request ProgramInfo::plannerRequest(int argc, const char *const *argv)
{
    // Starts at 1 to skip the program name. The first match wins: "plan.camplan -v --help" gives
    // Version.
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
            return Request::Help;
        if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-v") == 0)
            return Request::Version;
    }
    // File names and unknown options also end here, which leaves them for Qt and main() to handle.
    return Request::Run;
}
