import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// One long work while it runs: its text and a thin bar under it, filled
// by the work's count or moving while the work is not counted.
Rectangle {
    id: line
    required property WorkProgress progress

    visible: line.progress.running
    implicitHeight: column.implicitHeight
    color: Colors.primary
    Accessible.role: Accessible.StaticText
    Accessible.name: line.progress.text

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 2

        Label {
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            leftPadding: 16
            rightPadding: 16
            text: line.progress.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Colors.light
            Accessible.ignored: true
        }
        ProgressBar {
            objectName: "workBar"
            Layout.fillWidth: true
            from: 0
            to: line.progress.total
            value: line.progress.done
            indeterminate: !line.progress.counted
            Material.accent: Colors.secondary
            Accessible.name: line.progress.text
        }
    }
}
