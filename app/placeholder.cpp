// The program's start-up helpers land here.
