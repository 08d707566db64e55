#pragma once

// A plain three-float record read from design rows (camera offsets and angles of a level).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const Vec3&, const Vec3&) = default;
};
