#include "searchtext.h"

#include <algorithm>

namespace SearchText {

QString fold(const QString &text)
{
    // Decomposed, an accented letter is its base letter followed by
    // combining marks; dropping the marks leaves the base letter.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded.toCaseFolded();
}

QByteArray foldUtf8(QByteArrayView utf8)
{
    // ASCII has no accents and no compatibility forms: folding it is
    // lowering its capitals.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii)
        return fold(QString::fromUtf8(utf8)).toUtf8();
    QByteArray folded(utf8.constData(), utf8.size());
    for (char &c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return folded;
}

} // namespace SearchText
