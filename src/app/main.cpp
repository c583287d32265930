// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "CurrentLanguage.h"
#include "FileSizeSignal.h"
#include "InterfaceTexts.h"
#include "LanguageTable.h"
#include "MessagePopup.h"
#include "ProgramInfo.h"
#include "QtTranslations.h"
#include "StartupLanguage.h"
#include "Widget.h"
#include "adaptiveDpiServer.h"

int main(int argc, char *argv[])
{
    // --help and --version are answered before the application object,
    // which would need a display.
    switch (ProgramInfo::plannerRequest(argc, argv)) {
    case ProgramInfo::Request::Help:
        std::fputs(ProgramInfo::plannerHelpText().toLocal8Bit().constData(), stdout);
        return 0;
    case ProgramInfo::Request::Version:
        std::fputs(ProgramInfo::versionText(QStringLiteral("camSitePlanner")).toLocal8Bit().constData(), stdout);
        return 0;
    case ProgramInfo::Request::Run:
        break;
    }

    FileSizeSignal::ignore();
    // The kit scales every control itself, one factor per screen.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    QApplication app(argc, argv);

    adaptiveDpiServer::Instance()->Start();

    const QString path = StartupLanguage::resolvePath(QCoreApplication::applicationDirPath(),
                                                      StartupLanguage::storedCode());
    if (path.isEmpty()) {
        std::fprintf(stderr, "camSitePlanner: no language file (*.xml) in %s/language\n",
                     qPrintable(QCoreApplication::applicationDirPath()));
        return 1;
    }
    // A broken file (invalid text, cut short, too few entries) gives way
    // to the English table built into the program, and the user is told.
    const QString languageProblem = LanguageTable::loadOrFallBack(path);
    // The language in use is the file loaded, whatever was stored (nothing
    // on a first start, or a code whose file is missing).
    currentLanguage = languageProblem.isEmpty() ? StartupLanguage::codeOfPath(path) : QStringLiteral("ENU");
    QtTranslations::apply(currentLanguage);

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/installTool.ico")));

    // Start-up check used by the installation tests: report the language file
    // in use and leave as soon as the window is up.
    if (qEnvironmentVariableIsSet("CAMSITE_STARTUP_CHECK")) {
        std::printf("language=%s\n", qPrintable(path));
        std::printf("code=%s\n", qPrintable(currentLanguage));
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }

    // "camSitePlanner FILE.camplan" opens the plan.
    QString planPath;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (!arguments.at(i).startsWith(QLatin1Char('-'))) {
            planPath = arguments.at(i);
            break;
        }
    }

    int rc = 0;
    {
        Widget w;
        w.show();
        if (!languageProblem.isEmpty()) {
            MessagePopup::showFailure(LanguageTable::text(InterfaceTexts::LanguageFileBroken)
                                          .arg(QDir::toNativeSeparators(path), languageProblem)
                                          .toHtmlEscaped());
            std::fprintf(stderr, "camSitePlanner: %s: %s; the built-in English texts are shown\n",
                         qPrintable(QDir::toNativeSeparators(path)), qPrintable(languageProblem));
        }
        // Unsaved work of a session that ended abnormally comes first; a
        // plan named on the command line is opened when it is declined.
        bool restored = false;
        if (!qEnvironmentVariableIsSet("CAMSITE_STARTUP_CHECK"))
            restored = w.offerRecovery();
        if (!restored && !planPath.isEmpty())
            w.openPlan(planPath);
        rc = app.exec();
    }
    return rc;
}
