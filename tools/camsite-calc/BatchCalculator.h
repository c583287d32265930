// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef BATCHCALCULATOR_H
#define BATCHCALCULATOR_H

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <string>
#include <string_view>

class CalculationCase;
class QIODevice;

// The batch calculator behind camsite-calc: reads one case per JSON line
// (or CSV row), runs the same coverage engine or thermal calculator as the
// window, and writes one result per case.
class BatchCalculator
{
public:
    enum Kind { Visible, Thermal };

    // Messages shown about one input line; the rest are counted.
    static constexpr int MaxMessagesPerLine = 10;

    enum ExitCode {
        ExitSuccess = 0,
        ExitIoFailure = 1, // input could not be read or output not written
        ExitBadInput = 2   // bad arguments, language file, or at least one bad case
    };

    struct Options
    {
        Kind kind = Visible;
        bool csv = false;
        bool help = false;
        QString language = QStringLiteral("ENU");
    };

    // Arguments without the program name. False with a message for the user.
    static bool parseArguments(const QStringList &arguments, Options *options, QString *error);
    // A language code names a file in the language folder and nothing else.
    static bool isValidLanguageCode(const QString &code);
    static QString helpText();

    explicit BatchCalculator(const Options &options);
    ~BatchCalculator();

    // Visible runs read the texts of the error entries from
    // languageDir/CODE.xml. False with a message when that is impossible.
    bool prepare(const QString &languageDir, QString *error);

    // Processes the whole input; returns an ExitCode.
    int run(QIODevice *in, QIODevice *out, QIODevice *err);

private:
    int runJson(QIODevice *in, QIODevice *out);
    int runCsv(QIODevice *in, QIODevice *out);
    void report(long line, std::string_view message);
    // Tells how many messages about the last reported line were held back.
    void reportHeld();
    void reportKey(long line, std::string_view key, std::string_view problem);
    bool flush(QIODevice *out, bool force);
    // The exit code once the input has ended.
    int finish(bool readFailed, bool anyBad);

    Options m_options;
    std::array<std::string, 4> m_errorTexts;
    std::unique_ptr<CalculationCase> m_case;
    QIODevice *m_err = nullptr;
    std::string m_out;
    bool m_writeFailed = false;
    long m_reportLine = 0;
    int m_reportCount = 0;
    long m_held = 0;
};

#endif // BATCHCALCULATOR_H
