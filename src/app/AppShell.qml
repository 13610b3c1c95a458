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
        // Every text is shown as written: the Material style would show the
        // texts of buttons, tool buttons and tab buttons in capitals. The
        // screens inherit this font; popups do not and set it themselves.
        font.capitalization: Font.MixedCase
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
