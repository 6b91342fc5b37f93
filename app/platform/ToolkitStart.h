#pragma once

// Sets what the toolkit reads when it starts, in the program's own environment: called
// once, before the toolkit starts.
void PrepareToolkitStart();
