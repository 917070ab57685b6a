import QtQuick

// A view that shows a camera and reports every detection: a list of
// {bytes, text} for the codes seen in one picture.
Item {
    signal detected(var barcodes)

    // Whether there is a camera to show at all.
    property bool hasCamera: false
    // The camera runs only while this holds.
    property bool running: true
    // What it says on a machine without a camera: each scanner offers its own way out.
    property string noCameraText
    // "auto", "off", "on" or "unavailable".
    property string torchState: "unavailable"
    property bool frontCamera: false

    function toggleTorch() {}
    function switchCamera() {}
}
