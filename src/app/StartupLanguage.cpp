// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupLanguage.h"

#include "ProgramIdentity.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>

// Works out which language file to load. storedCode reads the saved code, resolvePath turns it
// into a path, and codeOfPath recovers the code from that path, which matters when a substitute
// was found. customMenuBar writes the same "language" key under the same identity, so both must
// change together.
const char *StartupLanguage::organisation()
{
    return ProgramIdentity::organisation();
}

const char *StartupLanguage::application()
{
    return ProgramIdentity::application();
}

QString StartupLanguage::storedCode()
{
    QSettings settings(QString::fromLatin1(organisation()), QString::fromLatin1(application()));
    return settings.value(QStringLiteral("language"), QStringLiteral("RUS")).toString();
}

bool StartupLanguage::isPlainCode(const QString &code)
{
    // An empty code is refused too, as it would name a file called ".xml".
    return !code.isEmpty() && !code.contains(QLatin1Char('/')) && !code.contains(QLatin1Char('\\'))
           && !code.contains(QLatin1String("..")) && !code.contains(QChar(0));
}

QString StartupLanguage::codeOfPath(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // The comparison is case-sensitive: "RUS.xml" gives "RUS", while "RUS.XML" gives an empty
    // string.
    return name.endsWith(QLatin1String(".xml")) ? name.left(name.size() - 4) : QString();
}

QString StartupLanguage::resolvePath(const QString &appDir, const QString &code)
{
    if (isPlainCode(code)) {
        // Both values go in through one arg call, so a "%2" in the folder name is not taken for a
        // placeholder.
        const QString path = QStringLiteral("%1/language/%2").arg(appDir, code + QStringLiteral(".xml"));
        if (QFileInfo::exists(path))
            return path;
    }

    // The stored language is not installed: start with any installed one.
    // The substitute is not remembered.
    QDirIterator it(appDir + QStringLiteral("/language"), QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.fileName() == QLatin1String(".") || info.fileName() == QLatin1String(".."))
            continue;
        if (info.suffix() == QLatin1String("xml"))
            return it.filePath();
    }
    return QString();
}
