import QtQuick
import Tarvik

// The order was refused: "Try again" returns to the screen below.
OutcomeLayout {
    required property var screen
    heading: qsTr("Something went wrong")
    subheading: qsTr("Please try again")
    icon: "\u2715"
    buttonText: qsTr("Try again")
    color: Colors.danger
    onPressed: screen.tryAgain()
}
