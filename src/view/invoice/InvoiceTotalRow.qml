import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One row of the invoice's totals block: the label at the left, the value at the right.
RowLayout {
    id: row
    required property string label
    required property string value
    property bool strong: false

    Label {
        text: row.label
        textFormat: Text.PlainText
        font.pixelSize: 16
        font.bold: row.strong
        Accessible.name: text
    }
    Item { Layout.fillWidth: true }
    Label {
        text: row.value
        textFormat: Text.PlainText
        font.pixelSize: 16
        font.bold: row.strong
        Accessible.name: text
    }
}
