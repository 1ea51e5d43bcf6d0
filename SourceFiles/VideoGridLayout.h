#pragma once

// Tiling of the video area: rows x columns tiles of one size.
struct VideoGridLayout
{
    int rows = 0;
    int columns = 0;
    float width = 0.0f;
    float height = 0.0f;
};
