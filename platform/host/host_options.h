#pragma once
// The host options of a run arrive with the front ends.
