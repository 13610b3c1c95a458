// The outlet logo for receipts printed in ESC/POS, kept on disk once it has
// been downloaded. Printing only ever reads what is here: a logo not yet
// downloaded is fetched in the background for the next receipt, never waited
// for.
#pragma once
#include <QImage>
#include <QUrl>

namespace ReceiptLogo {

// The stored logo of 'source'; a null image when it is not stored (a fetch
// is then started unless one is running) or is no image.
[[nodiscard]] QImage cached(const QUrl &source);

// The file the logo of 'source' is kept in.
[[nodiscard]] QString filePath(const QUrl &source);

} // namespace ReceiptLogo
