import QtQuick
import QtQuick.Controls
import Tarvik

// Shows the toasts of MyToast at the bottom of the window, one at a time.
Item {
    id: overlay
    z: 1000

    property string message: ""
    property bool styled: true

    Connections {
        target: MyToast
        function onShown(message, styled) {
            overlay.message = message
            overlay.styled = styled
            toast.opacity = 1
            hideTimer.restart()
        }
    }

    Timer {
        id: hideTimer
        interval: 2500
        onTriggered: toast.opacity = 0
    }

    Rectangle {
        id: toast
        objectName: "toast"
        opacity: 0
        visible: opacity > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        width: Math.min(label.implicitWidth + 32, overlay.width - 32)
        height: label.implicitHeight + 20
        radius: height / 2
        color: overlay.styled ? Colors.secondary : "black"
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Accessible.role: Accessible.AlertMessage
        Accessible.name: overlay.message

        Label {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, overlay.width - 64)
            text: overlay.message
            color: "white"
            font.pixelSize: overlay.styled ? 16 : 14
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
