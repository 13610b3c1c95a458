#include "receipttext.h"

#include <QStringEncoder>
#include <utility>

namespace ReceiptText {

namespace {

struct CodePage
{
    const char *name;
    const char *encoding;
    int number;
};

constexpr CodePage kCodePages[] = {
    {"cp437", "IBM437", 0},  {"cp850", "IBM850", 2},         {"cp858", "IBM858", 19},
    {"cp866", "IBM866", 17}, {"cp1252", "windows-1252", 16},
};

const CodePage *find(const QString &codePage)
{
    for (const CodePage &page : kCodePages)
        if (codePage == QLatin1String(page.name))
            return &page;
    return nullptr;
}

// Letters and signs with no decomposition into a base letter and marks.
constexpr std::pair<char32_t, const char *> kSpellings[] = {
    {U'ß', "ss"},  {U'ẞ', "SS"}, {U'æ', "ae"},     {U'Æ', "AE"},     {U'œ', "oe"},     {U'Œ', "OE"},  {U'ø', "o"},
    {U'Ø', "O"},   {U'ł', "l"},  {U'Ł', "L"},      {U'đ', "d"},      {U'Đ', "D"},      {U'ð', "d"},   {U'Ð', "D"},
    {U'þ', "th"},  {U'Þ', "TH"}, {U'ı', "i"},      {U'‘', "'"},      {U'’', "'"},      {U'‚', ","},   {U'“', "\""},
    {U'”', "\""},  {U'„', "\""}, {U'–', "-"},      {U'—', "-"},      {U'−', "-"},      {U'…', "..."}, {U'•', "*"},
    {U'€', "EUR"}, {U'×', "x"},  {U'\u00A0', " "}, {U'\u202F', " "}, {U'\u2009', " "},
};

// A fresh encoder for each try: once an encoder has met a character it
// cannot encode, it reports an error for good.
bool encodable(const char *encoding, const QString &text, QByteArray *out)
{
    QStringEncoder encoder(encoding);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return false;
    *out = std::move(bytes);
    return true;
}

const char *encoding(const QString &codePage)
{
    const CodePage *page = find(codePage);
    return page ? page->encoding : "IBM437";
}

// Control characters as blanks.
QString blanked(const QString &text)
{
    QString printable = text;
    for (QChar &c : printable)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    return printable;
}

} // namespace

bool writable(const QString &text, const QString &codePage)
{
    QByteArray ignored;
    return encodable(encoding(codePage), blanked(text), &ignored);
}

int codePageNumber(const QString &codePage)
{
    const CodePage *page = find(codePage);
    return page ? page->number : -1;
}

QString fold(char32_t character)
{
    for (const auto &[from, to] : kSpellings)
        if (from == character)
            return QString::fromLatin1(to);
    const QString decomposed = QString::fromUcs4(&character, 1).normalized(QString::NormalizationForm_KD);
    QString base;
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing
            && c.category() != QChar::Mark_SpacingCombining)
            base += c;
    return base.isEmpty() ? QString::fromUcs4(&character, 1) : base;
}

QByteArray encode(const QString &text, const QString &codePage)
{
    const char *encoder = encoding(codePage);
    const QString printable = blanked(text);
    QByteArray whole;
    if (encodable(encoder, printable, &whole))
        return whole;
    // Some character cannot be shown: one at a time, folding those.
    QByteArray result;
    for (const char32_t character : printable.toUcs4()) {
        const QString original = QString::fromUcs4(&character, 1);
        QByteArray bytes;
        if (encodable(encoder, original, &bytes)) {
            result += bytes;
            continue;
        }
        const QString folded = fold(character);
        if (folded != original && encodable(encoder, folded, &bytes))
            result += bytes;
        else
            result += '?';
    }
    return result;
}

QList<QByteArray> wrap(const QByteArray &text, qsizetype width)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (QByteArray word : text.simplified().split(' ')) {
        if (word.isEmpty())
            continue;
        if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
            line += ' ' + word;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        while (word.size() > width) {
            lines << word.left(width);
            word = word.mid(width);
        }
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

} // namespace ReceiptText
