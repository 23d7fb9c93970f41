// The coder's workers are added here.
