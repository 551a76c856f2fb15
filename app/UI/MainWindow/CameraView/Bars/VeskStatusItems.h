#pragma once

// The items of a view's status bar, numbered as the bar and its item
// chooser both number them.
struct VeskStatusItems {
    enum Item {
        LineRate = 0,
        AcquisitionRate = 1,
        ImageNumber = 2,
        Bandwidth = 3,
        Resolution = 4,
        Errors = 5,
        PacketsLost = 6,
        PacketsRequested = 7,
        PacketsResent = 8,
        DisplayRate = 9,
        Location = 10,
        Rgb = 11,
        Yuv = 12,
        Zoom = 13,
        Temperature = 14,
        FrameProcess = 15,
        ItemCount = 16,
        // Index 16 stands for every item at once.
        All = 16,
    };
};
