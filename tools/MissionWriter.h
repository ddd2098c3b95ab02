#pragma once
// Builds mission and track files byte by byte (API being written).
