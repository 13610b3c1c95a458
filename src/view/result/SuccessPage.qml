import QtQuick
import Tarvik

// The order went through: "Continue" shows a fresh selling screen.
OutcomeLayout {
    required property var screen
    heading: qsTr("Order Placed")
    subheading: qsTr("Thank for order in tarvik")
    icon: "\u2713"
    buttonText: qsTr("Continue")
    color: Colors.success
    onPressed: screen.continueSelling()
}
