#pragma once

#include <string>

// One node of a blueprint graph; every node leads to the next in the list.
struct BlueprintNode {
    int id = 1;         // 1 or more
    std::string title;  // only a label
    int x = 0;          // canvas pixels from the canvas origin
    int y = 0;

    bool operator==(const BlueprintNode&) const = default;
};
