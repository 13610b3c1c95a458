#include "deviceid.h"
#include "preferencestore.h"
#include "prefkey.h"
#include "utils/log.h"

#include <QUuid>

namespace DeviceId {

QString get()
{
    PreferenceStore &store = PreferenceStore::instance();
    const QVariant stored = store.value(PrefKey::deviceId);
    if (stored.typeId() == QMetaType::QString && !stored.toString().isEmpty())
        return stored.toString();
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // On the disk before any order is sent under it: a restart keeps it.
    store.setValue(PrefKey::deviceId, made);
    store.flush();
    qCInfo(lcTarvik).noquote() << "this installation's device id was made:" << made;
    return made;
}

} // namespace DeviceId
