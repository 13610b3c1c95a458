#include "ocr.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

namespace Ocr {

namespace {

QString tesseract()
{
    return QStandardPaths::findExecutable(QStringLiteral("tesseract"));
}

QString normalised(const QString &word)
{
    QString plain;
    for (const QChar c : word.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Other_Format || c == u'\u0640')
            continue;
        switch (c.unicode()) {
        case 0x0649: // alef maksura, read for yeh
            plain += u'\u064A';
            break;
        case 0x0629: // teh marbuta, read for heh
            plain += u'\u0647';
            break;
        case 0x0622: // alef with madda or hamza, read for alef
        case 0x0623:
        case 0x0625:
            plain += u'\u0627';
            break;
        default:
            plain += c.isDigit() ? QChar(u'0' + c.digitValue()) : c.toLower();
        }
    }
    static const QRegularExpression ends(QStringLiteral("^\\W+|\\W+$"), QRegularExpression::UseUnicodePropertiesOption);
    return plain.remove(ends);
}

int commonSubsequence(const QStringList &a, const QStringList &b)
{
    QList<int> row(b.size() + 1, 0);
    for (const QString &x : a) {
        int diagonal = 0;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = x == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    return row.last();
}

// The words of 'expected' among 'read', wherever they are.
int common(QStringList expected, const QStringList &read)
{
    int count = 0;
    for (const QString &word : read)
        if (expected.removeOne(word))
            ++count;
    return count;
}

QStringList part(const QStringList &words, bool arabic)
{
    QStringList result;
    for (const QString &word : words)
        if (isArabic(word) == arabic)
            result << word;
    return result;
}

Found found(const QStringList &expected, const QStringList &read, bool otherInOrder)
{
    const QStringList other = part(expected, false);
    const QStringList readOther = part(read, false);
    return {commonSubsequence(part(expected, true), part(read, true)),
            otherInOrder ? commonSubsequence(other, readOther) : common(other, readOther)};
}

} // namespace

QString missing()
{
    if (tesseract().isEmpty())
        return QStringLiteral("tesseract is not installed (package tesseract-ocr)");
    QProcess list;
    list.start(tesseract(), {QStringLiteral("--list-langs")});
    if (!list.waitForFinished(30000))
        return QStringLiteral("tesseract --list-langs did not answer");
    const QStringList languages = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n');
    if (!languages.contains(QStringLiteral("ara")) || !languages.contains(QStringLiteral("eng")))
        return QStringLiteral("tesseract lacks its Arabic or English data (tesseract-ocr-ara, tesseract-ocr-eng)");
    return {};
}

QList<Line> read(const QImage &image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("print.png"));
    if (!image.save(path))
        qFatal("the image to read cannot be saved");
    QProcess ocr;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    ocr.setProcessEnvironment(environment);
    // One column of lines of text; words with their boxes (tsv).
    ocr.start(tesseract(),
              {path, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("ara+eng"), QStringLiteral("--psm"),
               QStringLiteral("4"), QStringLiteral("tsv")});
    if (!ocr.waitForFinished(120000))
        qFatal("tesseract did not finish in two minutes");
    QList<Line> lines;
    QString current;
    for (const QString &row : QString::fromUtf8(ocr.readAllStandardOutput()).split(u'\n')) {
        // level, page, block, paragraph, line, word, left, top, width, height, confidence, text
        const QStringList cells = row.split(u'\t');
        if (cells.size() < 12 || cells[0] != u"5")
            continue;
        const QString line = cells[2] + u'.' + cells[3] + u'.' + cells[4];
        if (line != current) {
            lines << Line{};
            current = line;
        }
        const QRect box(cells[6].toInt(), cells[7].toInt(), cells[8].toInt(), cells[9].toInt());
        for (const QString &word : words(cells[11])) {
            lines.last().words << word;
            lines.last().boxes << box;
        }
    }
    lines.removeIf([](const Line &line) { return line.words.isEmpty(); });
    return lines;
}

QStringList words(const QString &line)
{
    // OCR may drop the blank after a point or a colon ("Tr.mode:"): a point
    // or a colon between letters parts words too.
    static const QRegularExpression joined(QStringLiteral("(?<=\\p{L})[.:](?=\\p{L})"));
    QStringList result;
    for (const QString &word : QString(line).replace(joined, QStringLiteral(" ")).split(u' ', Qt::SkipEmptyParts))
        if (const QString plain = normalised(word); !plain.isEmpty())
            result << plain;
    return result;
}

bool isArabic(const QString &word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

Found count(const QString &line)
{
    const QStringList all = words(line);
    const auto arabic = int(std::count_if(all.begin(), all.end(), isArabic));
    return {arabic, int(all.size()) - arabic};
}

QList<Found> foundInOrder(const QStringList &expected, const QList<Line> &read, bool otherInOrder)
{
    // best[i][j]: the most words of the first i expected lines found in the
    // first j lines read; how[i][j]: how many lines read the i-th took
    // there (0: none, -1: the j-th line read passed over) and its words.
    struct Step
    {
        int best = 0;
        int span = 0;
        Found found;
    };
    const qsizetype lines = expected.size();
    const qsizetype readLines = read.size();
    QList<QList<Step>> steps(lines + 1, QList<Step>(readLines + 1));
    for (qsizetype i = 1; i <= lines; ++i) {
        const QStringList want = words(expected[i - 1]);
        for (qsizetype j = 0; j <= readLines; ++j) {
            Step step{steps[i - 1][j].best, 0, {}};
            if (j > 0 && steps[i][j - 1].best > step.best)
                step = {steps[i][j - 1].best, -1, {}};
            QStringList got;
            for (int span = 1; span <= 2 && j - span >= 0; ++span) {
                got = read[j - span].words + got;
                const Found words = found(want, got, otherInOrder);
                if (steps[i - 1][j - span].best + words.total() > step.best)
                    step = {steps[i - 1][j - span].best + words.total(), span, words};
            }
            steps[i][j] = step;
        }
    }
    QList<Found> result(lines);
    qsizetype j = readLines;
    for (qsizetype i = lines; i > 0;) {
        const Step &step = steps[i][j];
        if (step.span < 0) {
            --j;
            continue;
        }
        result[i - 1] = step.found;
        j -= step.span;
        --i;
    }
    return result;
}

} // namespace Ocr
