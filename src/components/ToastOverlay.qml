import QtQuick
import QtQuick.Controls
import Tarvik

// Draws the toast MyToast's queue has on screen, at the bottom of the
// window. While the overlay exists the queue hands it one toast at a time;
// toasts raised before it existed have waited for it.
Item {
    id: overlay
    z: 1000

    readonly property ToastQueue queue: MyToast.queue

    Component.onCompleted: queue.attachView()
    Component.onDestruction: queue.detachView()

    Rectangle {
        id: toast
        objectName: "toast"
        opacity: overlay.queue.showing ? 1 : 0
        visible: opacity > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        width: Math.min(label.implicitWidth + 32, overlay.width - 32)
        height: label.implicitHeight + 20
        radius: height / 2
        color: overlay.queue.styled ? Colors.secondary : "black"
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Accessible.role: Accessible.AlertMessage
        Accessible.name: label.text

        Label {
            id: label
            objectName: "toastText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, overlay.width - 64)
            text: overlay.queue.message
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: overlay.queue.styled ? 16 : 14
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
