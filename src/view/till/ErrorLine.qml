import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// What the till refused, under the fields that caused it.
Label {
    Layout.fillWidth: true
    visible: text !== ""
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: Colors.danger
    font.pixelSize: 16
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
