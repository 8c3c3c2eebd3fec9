<?xml version="1.0" encoding="UTF-8"?>
<!-- The report of a project without a strategy or comparison: the project information, the
     site with its weather stations and the monthly rainfall. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="ReportCommon.xsl"/>
  <xsl:output method="html" encoding="UTF-8"/>

  <xsl:template match="/">
    <html>
      <xsl:call-template name="page-head"><xsl:with-param name="title">Project report</xsl:with-param></xsl:call-template>
      <body>
        <xsl:call-template name="page-header"><xsl:with-param name="title">Project report</xsl:with-param></xsl:call-template>
        <xsl:call-template name="project-section"/>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
