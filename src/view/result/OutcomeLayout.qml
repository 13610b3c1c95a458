import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The shared layout of the two result views: a vertically centred,
// scrollable column of heading, subheading, icon and one filled button,
// which has the keyboard focus (Enter or Space presses it).
ScrollView {
    id: outcome
    property string heading: ""
    property string subheading: ""
    property string icon: ""
    property string buttonText: ""
    property color color: Colors.success

    signal pressed()

    contentWidth: availableWidth
    focus: true

    ColumnLayout {
        width: outcome.availableWidth
        y: Math.max(0, (outcome.availableHeight - implicitHeight) / 2)
        spacing: 16

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: outcome.heading
            textFormat: Text.PlainText
            font.pixelSize: 32
            font.bold: true
            color: outcome.color
            wrapMode: Text.Wrap
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: outcome.subheading
            textFormat: Text.PlainText
            font.pixelSize: 24
            color: Colors.dark
            opacity: 0.8
            wrapMode: Text.Wrap
            Accessible.name: text
        }
        // A mark in a circle outline, drawn as text in a ring.
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 200
            height: 200
            radius: 100
            color: "transparent"
            border.width: 12
            border.color: outcome.color
            Label {
                anchors.centerIn: parent
                text: outcome.icon
                color: outcome.color
                font.pixelSize: 110
                font.bold: true
            }
            Accessible.role: Accessible.Graphic
            Accessible.name: outcome.heading
        }
        SolidButton {
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: outcome.buttonText
            fill: outcome.color
            fontSize: 24
            focus: true
            onClicked: outcome.pressed()
        }
    }
}
