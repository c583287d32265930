// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "CamsiteVersion.h"
#include "LanguageTable.h"
#include "StartupLanguage.h"

// Start-up runs the installed program from a scratch application folder, so
// the language search and the settings are the real ones.
class tst_startup : public QObject
{
    Q_OBJECT

private:
    // The default exitCode of -1 survives when the program never finishes, so a comparison with 0
    // or 1 then fails the case. The strings stay empty when the program printed no matching line.
    struct Run {
        int exitCode = -1;
        QString language;
        QString code; // the language the window goes by
        QString stderrText;
    };

    // The entries go into the XML unescaped, so they must not contain & or <. A failed QVERIFY
    // returns from this helper only; the test records the failure, but the caller carries on.
    static void writeLanguage(const QString &path, const QStringList &entries)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n";
        for (const QString &e : entries)
            xml += "  <string>" + e.toUtf8() + "</string>\n";
        // The file is closed when f goes out of scope, so its content is on disk before a caller
        // starts the program.
        xml += "</language>\n";
        f.write(xml);
    }

    // As many entries as the program's own table: a file with fewer gives
    // way to the built-in English texts.
    static int entryCount()
    {
        // Counts the literal text "<string>", so an opening tag with attributes would not be
        // included. If the file cannot be opened the count is 0, and entries() then gives an empty
        // list.
        QFile f(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("<string>")) : 0;
    }

    // Builds texts that name their origin and index: the tag "RUS" gives "RUS-0", "RUS-1" and so
    // on. brokenFileFallsBackToEnglish_data() searches for these exact texts, so the pattern must
    // not change alone.
    static QStringList entries(const QString &tag)
    {
        QStringList list;
        for (int i = 0; i < entryCount(); ++i)
            list << QStringLiteral("%1-%2").arg(tag).arg(i);
        return list;
    }

    // An application folder with the program and the given language files.
    QString makeAppDir(QTemporaryDir &dir, const QStringList &languageFiles)
    {
        // The language folder is made even when no files are asked for, so a test can put its own
        // broken file there afterwards.
        const QString app = dir.path() + QStringLiteral("/app");
        QDir().mkpath(app + QStringLiteral("/language"));
        const QString program = app + QStringLiteral("/camSitePlanner");
        // QFile::copy takes the permissions along, so the copy can be started. An empty result
        // means the copy failed, and callers have to check for it before they use the path.
        if (!QFile::copy(QStringLiteral(CAMSITE_BIN_DIR "/camSitePlanner"), program))
            return QString();
        for (const QString &name : languageFiles)
            writeLanguage(app + QStringLiteral("/language/") + name, entries(name));
        return app;
    }

    // Runs the copied program to its end and gathers what it reported. A stored language code has
    // to be in place under configHome before this call, and the settings can be read back after
    // it.
    Run run(const QString &app, const QString &configHome)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform needs no display, and XDG_CONFIG_HOME moves the settings into the
        // scratch folder, so a run neither reads nor changes those of the person running the
        // tests.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        env.insert(QStringLiteral("CAMSITE_STARTUP_CHECK"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(app + QStringLiteral("/camSitePlanner"), QStringList());
        Run r;
        // False also comes back when the program could not be started. In both cases the default
        // Run is returned; the second wait lets the killed process end before its QProcess is
        // destroyed.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitCode();
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        // The offsets are the lengths of the prefixes: "language=" has 9 characters and "code="
        // has 5, so "code=RUS" gives "RUS". If a prefix appears more than once, the last line
        // wins.
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("language=")))
                r.language = line.mid(9);
            else if (line.startsWith(QLatin1String("code=")))
                r.code = line.mid(5);
        r.stderrText = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    // Call this before run(). The value reaches the disk when s is destroyed at the end of the
    // function, which is why the QSettings object is not kept.
    static void storeCode(const QString &configHome, const QString &code)
    {
        QSettings s(configHome + QStringLiteral("/NORVALE/camSitePlanner.conf"), QSettings::IniFormat);
        s.setValue(QStringLiteral("language"), code);
    }

    // Meant for after run(), when the program has written its settings. A missing file or key
    // gives an empty string, which does not match any code a test expects.
    static QString readCode(const QString &configHome)
    {
        QSettings s(configHome + QStringLiteral("/NORVALE/camSitePlanner.conf"), QSettings::IniFormat);
        return s.value(QStringLiteral("language")).toString();
    }

    // QDirIterator does not sort, so which file comes first depends on the file system. The
    // expected file is therefore looked up here and not written into the test. The suffix
    // comparison is case-sensitive, so "readme.XML" is passed over.
    static QString firstXmlInDirectoryOrder(const QString &folder)
    {
        QDirIterator it(folder, QDir::Files);
        while (it.hasNext()) {
            it.next();
            if (it.fileInfo().suffix() == QLatin1String("xml"))
                return it.filePath();
        }
        return QString();
    }

private slots:
    // The config folder does not exist yet, so there is no stored code. ENU.xml lies beside
    // RUS.xml to show that Russian is chosen among several files and is not just the only one
    // there.
    void noStoredCodeUsesRussian()
    {
        QTemporaryDir dir;
        const QString app = makeAppDir(dir, {QStringLiteral("ENU.xml"), QStringLiteral("RUS.xml")});
        QVERIFY(!app.isEmpty());
        const Run r = run(app, dir.path() + QStringLiteral("/config"));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.language, app + QStringLiteral("/language/RUS.xml"));
        // The window's language menu goes by the language in use.
        QCOMPARE(r.code, QStringLiteral("RUS"));
        // The language picked by default is also stored, so the next start finds a code.
        QCOMPARE(readCode(dir.path() + QStringLiteral("/config")), QStringLiteral("RUS"));
    }

    void fileSizeLimitDoesNotKillTheProgram()
    {
        // With no file allowed to grow, the settings written at exit fail to
        // write; that is no reason for the program to be killed by SIGXFSZ.
        QTemporaryDir dir;
        const QString app = makeAppDir(dir, {QStringLiteral("ENU.xml")});
        QVERIFY(!app.isEmpty());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("CAMSITE_STARTUP_CHECK"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        // With sh -c, the first argument after the script becomes $0, so the path needs no quoting
        // inside the script. exec replaces the shell with the program, which keeps the limit and
        // makes the exit status seen here its own. The files above were written by the test
        // process, which the limit does not touch.
        p.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"), QStringLiteral("ulimit -f 0 && exec \"$0\""),
                            app + QStringLiteral("/camSitePlanner")});
        QVERIFY(p.waitForFinished(60000));
        // QProcess reports death by a signal as CrashExit. This is checked first because an exit
        // code means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    void storedCodeWithoutFileTakesFirstXml_data()
    {
        QTest::addColumn<QString>("code");
        // FRA has the form of a usable code, but makeAppDir() is given only ENU.xml and RUS.xml.
        QTest::newRow("not installed") << QStringLiteral("FRA");
        // A code that would leave the language folder is never used as a path.
        QTest::newRow("parent path") << QStringLiteral("../outside");
        QTest::newRow("absolute path") << QStringLiteral("/tmp/outside");
    }

    void storedCodeWithoutFileTakesFirstXml()
    {
        QFETCH(QString, code);
        QTemporaryDir dir;
        const QString app = makeAppDir(dir, {QStringLiteral("ENU.xml"), QStringLiteral("RUS.xml")});
        QVERIFY(!app.isEmpty());
        // A complete language file just outside the language folder. If "../outside" were joined
        // to the folder and given the suffix, it would lead exactly here and load without
        // complaint, and the path reported by the program would give it away.
        writeLanguage(dir.path() + QStringLiteral("/app/outside.xml"), entries(QStringLiteral("outside")));
        const QString config = dir.path() + QStringLiteral("/config");
        storeCode(config, code);

        const Run r = run(app, config);
        QCOMPARE(r.exitCode, 0);
        // Takes the same directory order the program is expected to follow, so the test holds
        // whether ENU.xml or RUS.xml comes first.
        const QString used = firstXmlInDirectoryOrder(app + QStringLiteral("/language"));
        QCOMPARE(r.language, used);
        // The language in use is what the menu ticks and what is kept.
        QCOMPARE(r.code, StartupLanguage::codeOfPath(used));
        // The unusable code must be gone from the settings, replaced by the one of the language
        // really loaded.
        QCOMPARE(readCode(config), r.code);
    }

    // makeAppDir() fills readme.XML with a full set of entries, so only its name can be the reason
    // for turning it down. Unlike a broken .xml file, which still starts in English, a folder with
    // no language file ends the program with exit code 1.
    void upperCaseSuffixIsNotALanguageFile()
    {
        QTemporaryDir dir;
        const QString app = makeAppDir(dir, {QStringLiteral("readme.XML")});
        QVERIFY(!app.isEmpty());
        const Run r = run(app, dir.path() + QStringLiteral("/config"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.language.isEmpty()); // no window was built
        QVERIFY(r.stderrText.contains(QLatin1String("language")));
    }

    // Calls the lookup directly, without starting the program. Both files exist, so the stored
    // code has a real choice to make.
    void resolvePathPrefersStoredCode()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + QStringLiteral("/language"));
        writeLanguage(dir.path() + QStringLiteral("/language/ENU.xml"), entries(QStringLiteral("e")));
        writeLanguage(dir.path() + QStringLiteral("/language/CHS.xml"), entries(QStringLiteral("c")));
        QCOMPARE(StartupLanguage::resolvePath(dir.path(), QStringLiteral("CHS")),
                 dir.path() + QStringLiteral("/language/CHS.xml"));
        // A base folder that does not exist gives an empty path. QCOMPARE treats null and empty
        // strings as equal, so either passes.
        QCOMPARE(StartupLanguage::resolvePath(dir.path() + QStringLiteral("/none"), QStringLiteral("CHS")),
                 QString());
    }

    void loader_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("expected");
        // A string element counts at any depth, and the entries come in document order.
        QTest::newRow("nested string")
            << QByteArray("<r><string>x</string><group><string>y</string></group></r>")
            << QStringList{QStringLiteral("x"), QStringLiteral("y")};
        // Texts are looked up by index, so dropping the empty entry would move "c" from 2 to 1 and
        // shift whatever follows.
        QTest::newRow("empty entry keeps its place")
            << QByteArray("<r><string>a</string><string/><string>c</string></r>")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")};
        // Only the exact element name counts: neither title nor strings adds an entry, though the
        // latter begins with the same letters.
        QTest::newRow("attributes and other elements ignored")
            << QByteArray("<lang code=\"ENU\"><title>t</title><string id=\"1\">a</string><strings>b</strings></lang>")
            << QStringList{QStringLiteral("a")};
        // An attribute without a value is not well-formed XML. The entries "0" to "9" come before
        // it and must be kept when the parser stops there.
        QByteArray broken = "<r>";
        QStringList ten;
        for (int i = 0; i < 10; ++i) {
            broken += "<string>" + QByteArray::number(i) + "</string>";
            ten << QString::number(i);
        }
        broken += "<oops attr=></r>";
        QTest::newRow("syntax error after ten") << broken << ten;
        // The text up to the child element is kept as the entry "one", and "three" is not reached.
        QTest::newRow("child element stops reading")
            << QByteArray("<r><string>one<b>two</b></string><string>three</string></r>")
            << QStringList{QStringLiteral("one")};
        QTest::newRow("not xml") << QByteArray("plain text") << QStringList();
    }

    void loader()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/t.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
        // Closing flushes the buffered bytes; load() opens the file by its path and could
        // otherwise find it empty or incomplete.
        f.close();

        // The table is shared by the whole process, so one left by an earlier row or test is
        // dropped first.
        LanguageTable::release();
        LanguageTable::load(path);
        // The count is compared before the texts, so an extra or missing entry shows up as such
        // and not as a wrong text.
        QCOMPARE(LanguageTable::count(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(LanguageTable::text(i), expected.at(i));
        LanguageTable::release();
        QCOMPARE(LanguageTable::instance(), nullptr);
    }

    void oversizedFilesStopAtTheLimit_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("count");
        // An empty warning means that none is expected.
        QTest::addColumn<QString>("warning");
        // The limits are small against memory, so the tails need only pass them.
        QTest::newRow("huge comment after the entries")
            << "<!--" + QByteArray(int(LanguageTable::MaxFileBytes), 'c') + "--><string>late</string></r>"
            << 164 << QStringLiteral("larger than 4194304 bytes; reading stopped there, after 164 entries");
        // One character over the limit. The long entry is dropped and reading ends, so "after" is
        // not counted either. Indexes start at 0, so entry 164 is the 165th.
        QTest::newRow("one huge entry")
            << "<string>" + QByteArray(LanguageTable::MaxEntryLength + 1, 'e') + "</string><string>after</string></r>"
            << 164 << QStringLiteral("entry 164 is longer than 65536 characters");
        // Exactly the permitted length is still accepted, which makes 164 + 1 = 165 entries and no
        // warning.
        QTest::newRow("entry at the length limit")
            << "<string>" + QByteArray(LanguageTable::MaxEntryLength, 'e') + "</string></r>"
            << 165 << QString();
    }

    void oversizedFilesStopAtTheLimit()
    {
        QFETCH(QByteArray, tail);
        QFETCH(int, count);
        QFETCH(QString, warning);
        QByteArray xml = "<r>";
        for (int i = 0; i < 164; ++i)
            xml += "<string>entry " + QByteArray::number(i) + "</string>";
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/big.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml + tail);
        f.close();

        // Has to be set up before load(). It also makes the test fail if the warning does not
        // come. The text is escaped because it is meant literally, and it may match just a part of
        // the message.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        LanguageTable::release();
        LanguageTable::load(path);
        QCOMPARE(LanguageTable::count(), count);
        // Index 163 is the last of the ordinary entries; stopping at a limit must not damage what
        // was read before.
        QCOMPARE(LanguageTable::text(163), QStringLiteral("entry 163"));
        LanguageTable::release();
    }

    // A file that cannot be used as it is gives the built-in English
    // table, and the window says which file and what is wrong with it.
    void brokenFileFallsBackToEnglish_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");   // part of the message

        QByteArray good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n";
        for (const QString &e : entries(QStringLiteral("RUS")))
            good += "<string>" + e.toUtf8() + "</string>\n";
        good += "</language>\n";
        // Works on a copy, because the later rows still cut their content from the intact text.
        // The bytes 0xFF and 0xFE cannot occur in UTF-8.
        QByteArray invalid = good;
        invalid.replace("RUS-0<", "RUS-\xff\xfe\xc0\x80<");
        QTest::newRow("invalid UTF-8 in entry 0") << invalid << QStringLiteral("line 3");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("line 1");
        // A fixed formula gives the same bytes in each run, so a failure can be repeated. As 7919
        // is odd, 256 steps in a row produce all 256 byte values.
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 7919) & 0xFF);
        QTest::newRow("binary file") << binary << QStringLiteral("line");
        // Entity a holds 10 characters and each following one repeats its predecessor ten times: b
        // stands for 100, c for 1000, and j for 10^10. The file is tiny, but expanding it fully
        // would exhaust memory.
        QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">";
        for (int i = 1; i < 10; ++i)
            laughs += QStringLiteral("<!ENTITY %1 \"%2\">")
                          .arg(QChar('a' + i))
                          .arg(QString(QStringLiteral("&%1;").arg(QChar('a' + i - 1))).repeated(10))
                          .toLatin1();
        laughs += "]>\n<language><string>&j;</string></language>\n";
        QTest::newRow("billion laughs") << laughs << QStringLiteral("line");
        QTest::newRow("cut short") << good.left(good.size() / 2) << QStringLiteral("line");
        // The cut falls just behind the opening tag of entry 100. The tail closes that entry as
        // "x", so the XML is well formed and holds entries 0 to 99 plus this one, 101 in all. Only
        // the number of entries is wrong.
        QTest::newRow("too few entries") << good.left(good.indexOf("RUS-100<")) + "x</string></language>"
                                         << QStringLiteral("101 entries");
    }

    void brokenFileFallsBackToEnglish()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        // No language files are requested, so the RUS.xml written below is the only one the
        // program can find.
        const QString app = makeAppDir(dir, {});
        QVERIFY(!app.isEmpty());
        QFile f(app + QStringLiteral("/language/RUS.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const Run r = run(app, dir.path() + QStringLiteral("/config"));
        // A broken file is no reason to refuse to start. ENU is reported although there is no
        // ENU.xml in the folder, so the texts can only be the built-in ones.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.code, QStringLiteral("ENU"));
        QVERIFY2(r.stderrText.contains(QStringLiteral("RUS.xml")) && r.stderrText.contains(problem),
                 qPrintable(r.stderrText));

        // In process: the table is the built-in one, whole.
        const QString wrong = LanguageTable::loadOrFallBack(app + QStringLiteral("/language/RUS.xml"));
        // A returned message means the file was not used. The count must then match the built-in
        // table exactly, so that no entries of the broken file are mixed in.
        QVERIFY(!wrong.isEmpty());
        QCOMPARE(LanguageTable::count(), LanguageTable::builtInCount());
        QVERIFY(LanguageTable::builtInCount() >= 1200);
        QVERIFY(!LanguageTable::text(1090).isEmpty());
        LanguageTable::release();
    }

    // Covers the lookups that have no entry to return: no table at all, an empty table, a negative
    // index and one past the end. They give an empty string, so callers need no range check of
    // their own.
    void textOutsideTheFileIsEmpty()
    {
        LanguageTable::release();
        QCOMPARE(LanguageTable::text(3), QString());
        // Loading a file that cannot be opened still creates the table, with no entries in it.
        LanguageTable::load(QStringLiteral("/nonexistent/file.xml"));
        QVERIFY(LanguageTable::instance() != nullptr);
        QCOMPARE(LanguageTable::count(), 0);
        QCOMPARE(LanguageTable::text(0), QString());
        QCOMPARE(LanguageTable::text(-1), QString());
        QCOMPARE(LanguageTable::text(160), QString());
        LanguageTable::release();
        LanguageTable::release(); // harmless without a table
    }

    // --help and --version answer without a display and without a language
    // file, as a manual page generator or a user on a server runs them.
    void commandLineInfo_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("firstLine");
        const QString planner = QStringLiteral("camSitePlanner");
        const QString calc = QStringLiteral("camsite-calc");
        const QString version = QStringLiteral(CAMSITE_VERSION);
        QTest::newRow("planner --help") << planner << "--help" << "Usage: camSitePlanner [OPTION]... [FILE.camplan]";
        QTest::newRow("planner -h") << planner << "-h" << "Usage: camSitePlanner [OPTION]... [FILE.camplan]";
        QTest::newRow("planner --version") << planner << "--version" << planner + QLatin1Char(' ') + version;
        QTest::newRow("planner -v") << planner << "-v" << planner + QLatin1Char(' ') + version;
        QTest::newRow("calc --version") << calc << "--version" << calc + QLatin1Char(' ') + version;
        QTest::newRow("calc -v") << calc << "-v" << calc + QLatin1Char(' ') + version;
    }

    void commandLineInfo()
    {
        QFETCH(QString, program);
        QFETCH(QString, argument);
        QFETCH(QString, firstLine);
        QTemporaryDir dir;
        // A folder with the program alone: no language files beside it.
        const QString copy = dir.path() + QLatin1Char('/') + program;
        QVERIFY(QFile::copy(QStringLiteral(CAMSITE_BIN_DIR "/") + program, copy));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these variables there is no display to connect to, and a platform chosen for the
        // test run itself cannot help out. The answer must therefore come before anything
        // graphical is set up.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(copy, {argument});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        // split() returns at least one element even for empty output, so first() is valid here.
        QCOMPARE(lines.first(), firstLine);
        // The letter v occurs in "--version" and "-v" but not in "--help" or "-h", which tells the
        // two kinds of answer apart. The licence may stand anywhere in the text, while "Options:"
        // must be a line of its own.
        if (argument.contains(QLatin1Char('v')))
            QVERIFY(lines.join(QLatin1Char('\n')).contains(QLatin1String("GPL-3.0-or-later")));
        else
            QVERIFY(lines.contains(QStringLiteral("Options:")));
    }
};

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
