import Tessaly.Chat

// A bubble's rounded background; each corner takes its radius from corners
// (top-left, top-right, bottom-left, bottom-right).
BubbleShape {
    corners: [0, 0, 0, 0]
}
