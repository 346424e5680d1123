"""`python3 tests/user/journey --program PROGRAM --explore [ARG...]`: what the program shows to the tree."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import journey  # noqa: E402 (the package's parent folder is on the path only now)

journey.main()
