import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvik

// Mirrors the C++ screen stack in a StackView and shows the toasts.
Item {
    id: shell
    required property MyApp app

    Material.primary: Material.Blue
    Material.accent: Colors.primary

    Component {
        id: hostComponent
        ScreenHost {}
    }

    StackView {
        id: stackView
        objectName: "stackView"
        anchors.fill: parent
        focus: true
        Keys.onBackPressed: shell.app.stack.back()
        Keys.onEscapePressed: shell.app.stack.back()

    }

    Connections {
        target: shell.app.stack
        function onPushed(screen) { stackView.push(hostComponent, { "screen": screen }) }
        function onReplaced(screen) { stackView.replace(hostComponent, { "screen": screen }) }
        function onCleared(screen) { stackView.replace(null, hostComponent, { "screen": screen }) }
        function onPopped() { stackView.pop() }
    }

    Component.onCompleted: {
        const screens = shell.app.stack.screenList()
        for (let i = 0; i < screens.length; ++i)
            stackView.push(hostComponent, { "screen": screens[i] }, StackView.Immediate)
    }

    ToastOverlay {
        anchors.fill: parent
    }
}
