// The moves: each one only sets where the next page begins.
#pragma once

#include "view/viewer.h"

namespace krx::view {

void MoveToTop(Viewer& viewer);
void MovePageUp(Viewer& viewer);
void MoveLineUp(Viewer& viewer);
void MoveLineDown(Viewer& viewer);
void MoveToEnd(Viewer& viewer);

// End without the working notice; also where the page goes when the file shrank under it.
void GoToLastPage(Viewer& viewer);

}  // namespace krx::view
