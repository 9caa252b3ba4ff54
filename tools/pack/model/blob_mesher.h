#pragma once

#include "pack/model/blob.h"
#include "pack/model/surface.h"

namespace tarvo::pack {

/// The skin of a blob as few weighted triangles, with a sharp edge around every patch of paint.
/// `cell` is the sampling step, which the thinnest shape must exceed; `tolerance` is how far the
/// simplified skin may stray. Throws `std::invalid_argument` when the cell is far too small for the blob.
Surface MeshBlob(const Blob& blob, float cell, float tolerance);

}  // namespace tarvo::pack
