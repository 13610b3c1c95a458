#include "searchtext.h"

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

} // namespace SearchText
