<%@ page contentType="text/html; charset=UTF-8" pageEncoding="UTF-8" %>
<!DOCTYPE html>
<html>
<head>
<title>[$PROJECTNAME]</title>
</head>
<body>
<h1>[$PROJECTNAME]</h1>
<p>[$PROJECTDESCRIPTION]</p>
</body>
</html>
