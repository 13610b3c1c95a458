import QtQuick
import Tarvik

// The order was refused: "Try again" returns to the screen below.
OutcomeLayout {
    required property var screen
    heading: "Something went wrong"
    subheading: "Please try again"
    icon: "\u2715"
    buttonText: "Try again"
    color: Colors.danger
    onPressed: screen.tryAgain()
}
