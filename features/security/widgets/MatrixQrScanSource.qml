import QtQuick

// A view that shows a camera and reports every detection: a list of
// {bytes, text} for the codes seen in one picture.
Item {
    signal detected(var barcodes)
}
